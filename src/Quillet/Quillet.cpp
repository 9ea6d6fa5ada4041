// Quillet's entry point. Its work is done before main runs: the global
// translation object has built and loaded the suite's text catalogue. It takes
// no arguments, shows nothing and writes nothing.
int main()
{
    return 0;
}
