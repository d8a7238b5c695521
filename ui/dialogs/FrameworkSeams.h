#pragma once
// The framework's seams every deliverable binds once at start (the program
// and each module library carry their own copies): the message box, the
// printer, folder and file choosers, the script-expression evaluator of the
// grids, and the report services whose windows the framework has or lacks.

namespace FrameworkSeams {

void bind();

}  // namespace FrameworkSeams
