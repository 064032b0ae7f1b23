// Never run: the layer link checks only need a program to link.
int main() {
    return 0;
}
