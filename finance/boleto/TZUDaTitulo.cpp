#include "TZUDaTitulo.h"

namespace kiv::finance {

TZUDaTitulo::TZUDaTitulo() : DataProcessamento(QDateTime::currentDateTime()) {}

} // namespace kiv::finance
