/* Does nothing but report success, and includes no layer's header. */
int main(void) { return 0; }
