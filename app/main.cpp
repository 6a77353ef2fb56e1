#include <cstdio>
int main() { std::puts("Quadrop 1.0.0"); return 0; }
