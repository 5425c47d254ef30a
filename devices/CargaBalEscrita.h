// What the load-file writers share: the record builder, the output lists and the writers themselves.
#pragma once

#include "devices/TZUDaCargaBal.h"

#include <QString>
#include <QStringList>

namespace kiv::devices::carga {

// The fourteen lists of one generation, in the order their files are written.
struct Listas {
    QStringList itens, setores, textos, nutricao, produtosNutricao, produtosReceitas, taras, fornecedores, fracionadores,
        extra1, extra2, conservacao, teclado, operadores;
};

// One fixed-width record, field by field. Numbers that do not fit their field are refused, naming
// the product (or operator) the record belongs to.
class Registro {
public:
    explicit Registro(QString dono) : m_dono(std::move(dono)) {}

    Registro& t(const QString& texto, int largura) { m_texto += CompletarDireita(texto, largura); return *this; }
    Registro& l(const QString& texto, int largura) { m_texto += CompletarEsquerda(texto, largura); return *this; }
    Registro& literal(const QString& texto) { m_texto += texto; return *this; }
    Registro& branco(int n) { m_texto += QString(n, QLatin1Char(' ')); return *this; }
    Registro& n(qint64 numero, int largura, const char* campo);
    Registro& nb(qint64 numero, int largura, const char* campo);
    Registro& v(const Decimal& valor, int largura, int decimais, const char* campo);
    [[nodiscard]] const QString& texto() const { return m_texto; }
    [[noreturn]] void naoCabe(const char* campo, const QString& valor, int largura) const;

private:
    QString m_dono;
    QString m_texto;
};

// "Produto 000123 QUEIJO MINAS", for the refusals and the progress.
[[nodiscard]] QString donoProduto(const TZUDaCargaBalItem& item);
// Appends the line unless the list holds an equal one, letter case aside.
void anexaUnico(QStringList& lista, const QString& linha);
void progressoProduto(TZUDaCargaBal& carga, const TZUDaCargaBalItem& item, int indice, int total);

void GerarFilizola(TZUDaCargaBal& carga, Listas& listas);
void GerarToledoMGV(TZUDaCargaBal& carga, Listas& listas);   // Toledo, MGV5 Ver1, MGV5, MGV6, MGV7 and Triunfo
void GerarUrano(TZUDaCargaBal& carga, Listas& listas);
void GerarUranoS(TZUDaCargaBal& carga, Listas& listas);
void GerarUranoURF32(TZUDaCargaBal& carga, Listas& listas);
void GerarRamuza(TZUDaCargaBal& carga, Listas& listas);

} // namespace kiv::devices::carga
