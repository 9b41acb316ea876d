// The XML library leaks the text node it made when it refuses character data after the
// root element; that leak is the library's, so the leak checker is told to let it pass.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libixml.so\n";
}
