// tunvex-bench-status PATH
//
// The operation status table, on a copy of a file made by tunvex-bench-gendb, beside plain SQLite
// running the same statements in the same run. (Written with the windows.)
int main() { return 0; }
