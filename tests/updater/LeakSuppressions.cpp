// fontconfig keeps its configuration for the life of the process; the text renderer
// looks it up once, so its blocks are still there when the leak check runs at exit.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
