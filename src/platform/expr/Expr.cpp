#include "platform/expr/Expr.h"

#include <muParser.h>

#include <cmath>
#include <memory>

namespace platform {

namespace {

// Building a parser registers its operators; the fee computation evaluates on
// every keystroke, so one parser per thread is kept and only its text and
// variables change.
mu::Parser& parser()
{
    thread_local std::unique_ptr<mu::Parser> p;
    if (!p) {
        p = std::make_unique<mu::Parser>();
        // Formulas are numbers, operators and the bound letters only; a name
        // must not quietly mean something ("E" or "PI" left over from a
        // formula is an error).
        p->ClearFun();
        p->ClearConst();
        p->ClearVar();
    }
    return *p;
}

// Letters in either case are one name: the text and the names are read with
// their ASCII letters in upper case. Only ASCII changes, so every character
// keeps its place and an error's position still points into the typed text.
QString upperAscii(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return out;
}

bool startsWithLetter(const std::string& token)
{
    return !token.empty() && ((token[0] >= 'A' && token[0] <= 'Z') || (token[0] >= 'a' && token[0] <= 'z'));
}

ExprError invalid(const QString& text)
{
    return ExprError(ExprError::errInvalid, QStringLiteral("表达式“%1”无法计算!").arg(text));
}

// Undoes the variables' binding to the caller's storage, whatever way the
// evaluation leaves.
struct UnbindOnExit {
    mu::Parser& p;
    ~UnbindOnExit() { p.ClearVar(); }
};

} // namespace

double EvaluateExpression(const QString& text)
{
    return EvaluateExpression(text, {});
}

double EvaluateExpression(const QString& text, const std::vector<ExprVariable>& variables)
{
    if (text.trimmed().isEmpty())
        return 0.0;

    // The parser keeps pointers to the values; they live here for this call.
    std::vector<double> values;
    values.reserve(variables.size());
    double value = 0.0;
    mu::Parser& p = parser();
    const std::string expr = upperAscii(text).toStdString();
    try {
        UnbindOnExit unbind{p};
        p.ClearVar();
        for (const ExprVariable& v : variables) {
            values.push_back(v.value);
            p.DefineVar(upperAscii(v.name).toStdString(), &values.back());
        }
        p.SetExpr(expr);
        value = p.Eval();
        // "1,2" parses as two results; a formula has one.
        if (p.GetNumResults() != 1)
            throw invalid(text);
    } catch (const mu::Parser::exception_type& e) {
        // The parser counts bytes of UTF-8; the operator counts characters.
        const int bytePos = e.GetPos();
        if (bytePos < 0 || std::size_t(bytePos) > expr.size())
            throw invalid(text);
        const int pos = int(QString::fromUtf8(expr.data(), bytePos).size());
        const int tokenLength = int(QString::fromUtf8(e.GetToken()).size());
        // A name the caller did not bind, told as such: the most likely slip is
        // a letter of the other formula.
        if (e.GetCode() == mu::ecUNASSIGNABLE_TOKEN && startsWithLetter(e.GetToken())
            && pos + tokenLength <= text.size())
            throw ExprError(ExprError::errInvalid,
                            QStringLiteral("表达式“%1”中的“%2”不是可用的取值!")
                                .arg(text, text.mid(pos, tokenLength)));
        throw ExprError(ExprError::errInvalid,
                        QStringLiteral("表达式“%1”无法计算(第%2个字符附近有误)!").arg(text).arg(pos + 1));
    }
    if (!std::isfinite(value))
        throw ExprError(ExprError::errOverflow, QStringLiteral("表达式“%1”的结果溢出!").arg(text));
    return value;
}

} // namespace platform
