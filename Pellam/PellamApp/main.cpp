// Quillory's entry: not built out yet.
int main()
{
    return 0;
}
