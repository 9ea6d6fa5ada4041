// A program of nothing but one library, linked whole: it links only when every
// object of the library finds what it uses in the libraries it declares.
int main()
{
    return 0;
}
