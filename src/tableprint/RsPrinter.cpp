#include "tableprint/RsPrinter.h"

namespace tableprint {

RsPrinter::RsPrinter() = default;
RsPrinter::~RsPrinter() = default;

void RsPrinter::SetColWidthStr(const QString& value) { m_widths = value.split(QLatin1Char(',')); }
void RsPrinter::SetColAlignStr(const QString& value) { m_aligns = value.split(QLatin1Char(',')); }
void RsPrinter::SetRowSource(dao::RecordsetPtr rs) { m_rs = std::move(rs); }
void RsPrinter::PrintOut(TableTarget&, long&) {}
void RsPrinter::PrintFields(TableTarget&) {}
long RsPrinter::GetWidth(const TableTarget&) const { return 0; }
long RsPrinter::GetHeight(const TableTarget&, bool) const { return 0; }

}  // namespace tableprint
