// tunvex-bench-subscribers PATH
//
// The subscriber queries and the arrears list, on a copy of a file made by tunvex-bench-gendb, beside plain SQLite
// running the same statements in the same run. (Written with the windows.)
int main() { return 0; }
