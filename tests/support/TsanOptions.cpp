// The ThreadSanitizer options of the test programs of an OMBREL_TSAN build: the suppressions of
// reports from inside Qt, and a first report ends the run.
extern "C" const char* __tsan_default_options() {
    return "suppressions=" OMBREL_TSAN_SUPPRESSIONS ":halt_on_error=1:second_deadlock_stack=1";
}
