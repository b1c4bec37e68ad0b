// A library in the Source Manager's place that has no DSM_ENTRY.
extern "C" __attribute__((visibility("default"))) int NotTheSourceManager() {
    return 0;
}
