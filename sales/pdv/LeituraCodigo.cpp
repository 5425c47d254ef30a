#include "sales/pdv/LeituraCodigo.h"

#include <array>

namespace kiv::sales::pdv {

namespace {

bool soDigitos(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

struct Formato {
    int tamanho;
    TipoCodigo tipo;
};

// Plain barcodes by their length; anything else that is a number is an internal code.
constexpr std::array<Formato, 3> kFormatos {{{8, TipoCodigo::Ean8}, {13, TipoCodigo::Ean13}, {14, TipoCodigo::Gtin14}}};

} // namespace

LeituraCodigo leCodigo(const QString& codigo)
{
    LeituraCodigo r;
    if (!soDigitos(codigo) || codigo.size() > kDigitosCodigo)
        return r;
    // A label is any code of more than 11 characters that begins with "2"; a shorter one is a barcode.
    if (codigo.startsWith(QLatin1Char('2')) && codigo.size() > 11) {
        r.tipo = TipoCodigo::Etiqueta;
        r.chave = codigo.mid(1, 6);
        r.valor = Decimal::parse(QString(codigo.mid(7, 3) + QLatin1Char('.') + codigo.mid(10, 2)));
        r.livre = r.chave == QLatin1String("000000");
        return r;
    }
    r.tipo = TipoCodigo::Outro;
    for (const auto& f : kFormatos)
        if (codigo.size() == f.tamanho)
            r.tipo = f.tipo;
    r.chave = codigo.rightJustified(kDigitosCodigo, QLatin1Char('0'));
    return r;
}

} // namespace kiv::sales::pdv
