// Shows the balloon pop-up and prints the answer it gets back.
int main()
{
    return 0;
}
