// The data of cp932_table.h, made by make_cp932_table.
#include "cp932_table.h"

#include "cp932_table_data.inc"
