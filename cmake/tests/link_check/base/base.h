// The bottom layer.
int base_value(void);
