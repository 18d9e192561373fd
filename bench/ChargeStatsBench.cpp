// tunvex-bench-charges PATH
//
// The charge query, the per-area and per-operator statistics, on a copy of a file made by tunvex-bench-gendb, beside plain SQLite
// running the same statements in the same run. (Written with the windows.)
int main() { return 0; }
