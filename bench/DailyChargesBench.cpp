// tunvex-bench-daily PATH
//
// The daily charges tree and the cancelled-subscriber lists, on a copy of a file made by tunvex-bench-gendb, beside plain SQLite
// running the same statements in the same run. (Written with the windows.)
int main() { return 0; }
