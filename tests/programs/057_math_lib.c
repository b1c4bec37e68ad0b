/* The math library: roots, powers, trigonometry, exponentials, logarithms and rounding. */
#include <stdio.h>
#include <stdlib.h>
#include <math.h>

/* Prints library results for a small table of arguments, then for single values whose answers are
   well known. */
int main(void)
{
    static double xs[] = { 0.0, 0.5, 1.0, 2.0, 10.0 };
    /* atan(1) is a quarter of pi. */
    double pi = 4.0 * atan(1.0);
    int i;

    printf("pi = %.10f\n", pi);
    for (i = 0; i < 5; i++)
        printf("x=%4.1f sqrt %.6f exp %.6f sin %.6f cos %.6f atan %.6f\n", xs[i], sqrt(xs[i]),
               exp(xs[i]), sin(xs[i]), cos(xs[i]), atan(xs[i]));
    printf("log(e) = %.6f, log10(1000) = %.6f, log(10) = %.6f\n", log(exp(1.0)), log10(1000.0),
           log(10.0));
    printf("pow(2,10) = %.1f, pow(2,0.5) = %.8f, pow(10,-2) = %.4f\n", pow(2.0, 10.0),
           pow(2.0, 0.5), pow(10.0, -2.0));
    /* atan2 takes y before x and uses both signs to find the quadrant: the second call gives -3/4
       pi, about -2.356194. */
    printf("atan2(1,0) = %.6f, atan2(-1,-1) = %.6f\n", atan2(1.0, 0.0), atan2(-1.0, -1.0));
    printf("asin(1) = %.6f, acos(0) = %.6f, tan(pi/4) = %.6f\n", asin(1.0), acos(0.0),
           tan(pi / 4));
    printf("sinh(1) = %.6f, cosh(1) = %.6f, tanh(1) = %.6f\n", sinh(1.0), cosh(1.0), tanh(1.0));
    /* Both follow the number line, not the size: floor(-2.2) is -3, and ceil(-2.7) is -2. */
    printf("floor/ceil: %.1f %.1f %.1f %.1f\n", floor(2.7), ceil(2.2), floor(-2.2), ceil(-2.7));
    /* abs works on int, so the double needs fabs. */
    printf("fabs(-3.5) = %.1f, abs(-12) = %d\n", fabs(-3.5), abs(-12));
    printf("hypotenuse of 3,4: %.3f\n", sqrt(3.0 * 3.0 + 4.0 * 4.0));
    return 0;
}
