// The data of jis0212_table.h, made by make_jis0212_table.mjs.
#include "jis0212_table.h"

#include "jis0212_table_data.inc"
