/* Defines one self-contained function, which includes nothing and returns 0. */
int fixture_function(void) { return 0; }
