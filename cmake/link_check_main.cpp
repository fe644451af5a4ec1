// The whole program of an engine link check: linking it is the check (cmake/EngineModules.cmake).
int main() {
  return 0;
}
