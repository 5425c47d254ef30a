// The typed in-memory tables that the printed forms' templates read (DANFE, DAMDFE).
#pragma once

#include "fiscal/base/EZUDaException.h"
#include "platform/report/ReportDataSource.h"

#include <QList>
#include <QString>
#include <QStringBuilder>
#include <QVariant>
#include <cstdint>

namespace kiv::fiscal {

// A typed in-memory table: fields by name (case ignored), text cut to its size, unset fields null.
class TabelaDFe : public platform::report::ReportDataSource {
public:
    enum class Tipo : std::uint8_t { Texto, Real, Inteiro, DataHora, Booleano, Blob, Grafico };
    struct Campo {
        QString nome;
        Tipo tipo;
        int tamanho;
    };

    TabelaDFe() = default;
    // "Nome:T60,Valor:R,Qtde:I,Data:D,Flag:B,Bytes:L,Imagem:G"
    explicit TabelaDFe(QString nome, const char* definicao);
    void Definir(const char* definicao);

    [[nodiscard]] const QString& nome() const { return m_nome; }
    [[nodiscard]] const QList<Campo>& campos() const { return m_campos; }
    void Limpar() { m_linhas.clear(); }
    void Append() { m_linhas.append(QVariantList(m_campos.size())); }
    void Cancel() { m_linhas.removeLast(); }
    void Set(const QString& campo, const QVariant& valor);
    template <typename A, typename B>
    void Set(const QString& campo, const QStringBuilder<A, B>& valor)
    {
        Set(campo, QVariant(QString(valor)));
    }
    [[nodiscard]] QVariant Get(const QString& campo, int linha = 0) const;

    [[nodiscard]] QStringList fieldNames() const override;
    [[nodiscard]] int rowCount() const override { return int(m_linhas.size()); }
    [[nodiscard]] QVariant value(int row, int field) const override { return m_linhas.at(row).at(field); }

    // Every row as "campo=valor" lines, for comparison with expected files.
    [[nodiscard]] QString Texto() const;

private:
    QString m_nome;
    QList<Campo> m_campos;
    QList<QVariantList> m_linhas;
};

// The two address lines of the forms: "street, number complement - district" and "town - UF  CEP: 00000-000",
// each with only the parts present (a form without number or district prints no ", " or " - " for it).
[[nodiscard]] QString enderecoImpresso(const QString& logradouro, const QString& numero, const QString& complemento,
                                       const QString& bairro);
[[nodiscard]] QString localidadeImpressa(const QString& municipio, const QString& uf, const QString& cep);

} // namespace kiv::fiscal
