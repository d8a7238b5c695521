#pragma once
// The procedure trace. Every traced procedure opens with one guard:
//
//     QX_TRACE("mdlQuxorDB", "puCn_ado");
//     QX_TRACE_ARGS("mdlQuxorDB", "puCn_ado", gf_str_traceParam("kind", kind));
//
// The guard writes the entry line (kind 0) and, when the scope ends, the exit
// line (kind 1). Tracing is on only when the marker program sits in the program
// folder (looked up once); when it is off a guard costs one predictable branch
// and the argument expressions of QX_TRACE_ARGS are never evaluated.

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <atomic>
#include <functional>
#include <utility>

namespace mdlTracing {

enum TraceKind { TraceEntry = 0, TraceExit = 1, TraceInside = 2 };

// Name of the marker program whose presence switches the trace on.
inline constexpr const char *kTraceMarkerFile = "VaRiri_Dedor.exe";

// Writes one trace line when tracing is on, otherwise nothing.
void gs_xxx_trace(const QString &exeName, const QString &moduleName, const QString &procText, int kind);
// True when the marker program exists in the program folder; checked once per process.
[[nodiscard]] bool gf_bln_traceEnabled();
// "name:[value]" for an entry line; objects and lists by their kind, long values
// cut, secrets as "[***]". The value part is empty while tracing is off.
QString gf_str_traceParam(const QString &name, const QVariant &value);

// --- Our own logger behind the trace -----------------------------------------
struct TraceLine
{
    QString exeName;
    QString moduleName;
    QString text;
    int kind = TraceEntry;
    int depth = 0;  // nesting depth of the calling thread when written
};
using TraceSink = std::function<void(const TraceLine &)>;

// Forces the switch (1 on, 0 off) or returns to the marker lookup (-1, looked
// up again on next use). For tests and tools.
void setTraceOverride(int state);
// File the default sink appends to; default <temp>/quxor-trace-<program>.log.
void setTraceFile(const QString &path);
QString traceFile();
// Replaces the default file sink (tests capture lines); an empty function
// restores the file. Returns the previous sink.
TraceSink setTraceSink(TraceSink sink);
// Program name written into each line by the guards; default the executable's name.
void setTraceProgramName(const QString &name);
QString traceProgramName();

namespace detail {
// 0 not looked up yet, 1 off, 2 on.
extern std::atomic<int> g_traceState;
[[nodiscard]] bool lookUpTraceState();
[[nodiscard]] inline bool traceOn()
{
    const int s = g_traceState.load(std::memory_order_relaxed);
    if (s == 1) [[likely]]
        return false;
    if (s == 2)
        return true;
    return lookUpTraceState();
}
void enter(const char *module, const char *proc, const QString &args);
void leave(const char *module, const char *proc);
}  // namespace detail

// The RAII guard behind QX_TRACE; module and procedure must be literals (or
// outlive the guard).
class TraceGuard
{
public:
    TraceGuard(const char *module, const char *proc)
        : module_(module), proc_(proc), on_(detail::traceOn())
    {
        if (on_) [[unlikely]]
            detail::enter(module_, proc_, QString());
    }
    // The argument text is built only when tracing is on.
    template <class ArgsFn>
    TraceGuard(const char *module, const char *proc, ArgsFn &&args)
        : module_(module), proc_(proc), on_(detail::traceOn())
    {
        if (on_) [[unlikely]]
            detail::enter(module_, proc_, std::forward<ArgsFn>(args)());
    }
    ~TraceGuard()
    {
        if (on_) [[unlikely]]
            detail::leave(module_, proc_);
    }
    TraceGuard(const TraceGuard &) = delete;
    TraceGuard &operator=(const TraceGuard &) = delete;

private:
    const char *module_;
    const char *proc_;
    bool on_;
};

// Joins formatted parameters with ", ".
QString joinTraceParams(std::initializer_list<QString> params);

}  // namespace mdlTracing

#define QX_TRACE_CAT2(a, b) a##b
#define QX_TRACE_CAT(a, b) QX_TRACE_CAT2(a, b)
#define QX_TRACE(module, proc) \
    ::mdlTracing::TraceGuard QX_TRACE_CAT(qxTraceGuard_, __LINE__)(module, proc)
#define QX_TRACE_ARGS(module, proc, ...)                                      \
    ::mdlTracing::TraceGuard QX_TRACE_CAT(qxTraceGuard_, __LINE__)(          \
        module, proc, [&]() {                                                  \
            using ::mdlTracing::gf_str_traceParam;                             \
            return ::mdlTracing::joinTraceParams({__VA_ARGS__});               \
        })
