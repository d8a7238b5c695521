#pragma once
// When a walked program dies of a signal, the step it was at and the stack
// go to its standard error, which the walk test prints with its failure: a
// crash under load is otherwise only an exit code.

namespace walkcrash {

// The step that runs now (copied; safe to call from any step).
void setStep(const char *name);

}  // namespace walkcrash
