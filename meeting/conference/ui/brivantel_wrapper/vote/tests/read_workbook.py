#!/usr/bin/env python3
"""Prints a workbook's one worksheet as JSON: every cell with its type,
value and alignment, the merged ranges and the column widths.

Usage: read_workbook.py WORKBOOK OUTPUT_JSON [CELL ...]

With CELLs (such as "A1") only those cells are printed: a wide sheet is
not walked cell by cell.
"""
import json
import sys

import openpyxl


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    sheet = book.worksheets[0]
    cells = {}
    if len(sys.argv) > 3:
        chosen = [[sheet[coordinate]] for coordinate in sys.argv[3:]]
    else:
        chosen = sheet.iter_rows()
    for row in chosen:
        for cell in row:
            if cell.value is None:
                continue
            cells[cell.coordinate] = {
                "type": cell.data_type,
                "value": cell.value,
                "horizontal": cell.alignment.horizontal,
                "vertical": cell.alignment.vertical,
            }
    widths = []
    for key, dimension in sorted(sheet.column_dimensions.items()):
        if dimension.customWidth:
            widths.append({"min": dimension.min, "max": dimension.max,
                           "width": dimension.width})
    result = {
        "sheets": len(book.worksheets),
        "cells": cells,
        "merges": sorted(str(r) for r in sheet.merged_cells.ranges),
        "widths": widths,
    }
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        json.dump(result, out, ensure_ascii=False)


if __name__ == "__main__":
    main()
