// The program each layer's link check builds around the whole of one library:
// it only has to link, never to run.
int main() { return 0; }
