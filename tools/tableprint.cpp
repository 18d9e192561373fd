// Filled in by the renderer work.
int main() { return 1; }
