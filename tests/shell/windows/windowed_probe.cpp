// A windowed program with the game's resources and nothing else, for the resource tests.
int main() {
  return 0;
}
