// The request table: which transaction each request code runs.
#include "KVCommTransaction.h"

int KVCommTransaction::RunBuiltIn(const RequestRecord& record)
{
    (void)record;
    return 1;
}
