// The ISSBarueri remittance file: fixed-width lines of one RPS (types 2 and 3, and 4 and 5 with "PMB004"), the
// batch's header (1) and trailer (9); and the reader of the file the town returns and of its NFS-e XML.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

#include <QStringList>

namespace kiv::fiscal::nfse {

namespace barueri {

// One line being written: each field at its width. A value that does not fit its field is never cut: it is
// recorded in `estouros` (and the line is not to be sent).
class Linha {
public:
    Linha(QChar tipo, QStringList& estouros) : FEstouros(estouros) { FTexto += tipo; }

    void Texto(const QString& valor, int largura, const char* campo);   // left-aligned, blanks after
    void Direita(const QString& valor, int largura, const char* campo); // right-aligned, blanks before
    void Zeros(const QString& valor, int largura, const char* campo);   // zeros before
    void Valor(const Decimal& valor, const char* campo);                // centavos in 15 zero-filled places
    void Cru(const QString& valor) { FTexto += valor; }
    void Branco(int largura) { FTexto += QString(largura, QLatin1Char(' ')); }
    [[nodiscard]] const QString& texto() const { return FTexto; }

private:
    void Estouro(const char* campo, const QString& valor, int largura);
    QString FTexto;
    QStringList& FEstouros;
};

// The amount as the file writes it: its centavos, from the decimal (two places, half up), no float on the way.
[[nodiscard]] QString Centavos(const Decimal& valor);

} // namespace barueri

class TNFSeW_ISSBarueri : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;

    // The fields of the last GerarXml that do not fit their widths ("Número do RPS (8 dígitos, máximo 7)" ...).
    QStringList Estouros;

private:
    void GerarRegistro2();
    void GerarRegistro3();
    void GerarRegistro4();
    void GerarRegistro5();
    void Adicionar(const barueri::Linha& l) { ConteudoTxt += l.texto() + QStringLiteral("\r\n"); }
};

class TNFSeR_ISSBarueri : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& ANode);

private:
    void LerArquivoTexto(const QString& texto);
};

} // namespace kiv::fiscal::nfse
