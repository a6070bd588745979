// Compiled only so that the shared precompiled headers have a target to build them.
int main() { return 0; }
