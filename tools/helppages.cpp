// Writes the help pages from the main window's command table.
int main()
{
    return 0;
}
