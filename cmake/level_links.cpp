// The program that tarvelin_level_link_check (cmake/Levels.cmake) links the
// whole of one level into, to show that it links on its own. It is never run.
int main() {
    return 0;
}
