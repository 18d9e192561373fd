#include "platform/expr/Expr.h"

#include <muParser.h>

#include <cmath>
#include <memory>

namespace platform {

namespace {

// Building a parser registers its operators; the fee computation evaluates on
// every keystroke, so one parser per thread is kept and only its text changes.
mu::Parser& parser()
{
    thread_local std::unique_ptr<mu::Parser> p;
    if (!p) {
        p = std::make_unique<mu::Parser>();
        // Formulas are numbers and operators only; a name must not quietly
        // mean something ("E" or "PI" left over from a formula is an error).
        p->ClearFun();
        p->ClearConst();
        p->ClearVar();
    }
    return *p;
}

} // namespace

double EvaluateExpression(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0.0;

    double value = 0.0;
    try {
        mu::Parser& p = parser();
        p.SetExpr(text.toStdString());
        value = p.Eval();
        // "1,2" parses as two results; a formula has one.
        if (p.GetNumResults() != 1)
            throw ExprError(ExprError::errInvalid,
                            QStringLiteral("表达式“%1”无法计算!").arg(text));
    } catch (const mu::Parser::exception_type& e) {
        const int pos = e.GetPos();
        if (pos >= 0)
            throw ExprError(ExprError::errInvalid,
                            QStringLiteral("表达式“%1”无法计算(第%2个字符附近有误)!")
                                .arg(text)
                                .arg(pos + 1));
        throw ExprError(ExprError::errInvalid, QStringLiteral("表达式“%1”无法计算!").arg(text));
    }
    if (!std::isfinite(value))
        throw ExprError(ExprError::errOverflow, QStringLiteral("表达式“%1”的结果溢出!").arg(text));
    return value;
}

} // namespace platform
