/* Mathematical functions on doubles for interpreted programs. */
#ifndef _MATH_H
#define _MATH_H

/* What the functions return on overflow: the constant is too large for a double, so
   it reads as infinity. */
#define HUGE_VAL 1.0e999

double acos(double x);
double asin(double x);
double atan(double x);
double atan2(double y, double x);
double cos(double x);
double sin(double x);
double tan(double x);
double cosh(double x);
double sinh(double x);
double tanh(double x);
double exp(double x);
double log(double x);
double log10(double x);
double pow(double x, double y);
double sqrt(double x);
double ceil(double x);
double floor(double x);
double fabs(double x);

#endif
