// The program that owns the test executables' precompiled header; it is never run.
int main()
{
    return 0;
}
