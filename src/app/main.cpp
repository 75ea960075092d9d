#include <cstdio>
int main() { std::puts("gemspire"); return 0; }
