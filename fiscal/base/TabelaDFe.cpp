/*
 * Implements a typed table described by one definition string, and the joining of address parts
 * into printed lines. Definir turns the string into columns and drops earlier rows; after that
 * each Append opens a row, Set writes into the last one and Get reads any row by column name.
 * Texto dumps the rows in a fixed form, so that two runs can be compared as text.
 */
#include "fiscal/base/TabelaDFe.h"

#include "platform/decimal/Decimal.h"
#include "platform/text/Parts.h"

namespace kiv::fiscal {

using platform::Decimal;

TabelaDFe::TabelaDFe(QString nome, const char* definicao) : m_nome(std::move(nome)) { Definir(definicao); }

void TabelaDFe::Definir(const char* definicao)
{
    m_campos.clear();
    m_linhas.clear();
    const QString def = QString::fromLatin1(definicao);
    if (def.isEmpty())
        return;
    for (const QString& parte : def.split(u',')) {
        const QString nome = parte.section(u':', 0, 0);
        const QString tipo = parte.section(u':', 1);
        Campo c{nome, Tipo::Texto, 0};
        // The first character after the colon picks the type, so every column needs one:
        // "Nome:T60" gives a text column cut at 60 characters, while a bare T gives size 0 and
        // keeps no text.
        switch (tipo.at(0).unicode()) {
        case 'T': c.tamanho = tipo.mid(1).toInt(); break;
        case 'R': c.tipo = Tipo::Real; break;
        case 'I': c.tipo = Tipo::Inteiro; break;
        case 'D': c.tipo = Tipo::DataHora; break;
        case 'B': c.tipo = Tipo::Booleano; break;
        case 'L': c.tipo = Tipo::Blob; break;
        default: c.tipo = Tipo::Grafico; c.tamanho = 1000; break;
        }
        m_campos.append(c);
    }
}

void TabelaDFe::Set(const QString& campo, const QVariant& valor)
{
    for (int i = 0; i < m_campos.size(); ++i) {
        if (m_campos.at(i).nome.compare(campo, Qt::CaseInsensitive) != 0)
            continue;
        QVariant v = valor;
        // Text columns store a string whatever came in, so a null value set here becomes empty
        // text and no longer prints as "(nulo)".
        if (m_campos.at(i).tipo == Tipo::Texto)
            v = valor.toString().left(m_campos.at(i).tamanho);
        // Needs a row from Append first, as there is no last row to write to otherwise.
        m_linhas.last()[i] = v;
        return;
    }
    // An unknown column is an error here, whereas Get answers it with a null value.
    throw EZUDaException(QStringLiteral("Campo %1 não existe na tabela %2").arg(campo, m_nome));
}

QVariant TabelaDFe::Get(const QString& campo, int linha) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos.at(i).nome.compare(campo, Qt::CaseInsensitive) == 0)
            return linha < m_linhas.size() ? m_linhas.at(linha).at(i) : QVariant();
    return {};
}

QStringList TabelaDFe::fieldNames() const
{
    QStringList r;
    for (const auto& c : m_campos)
        r << c.nome;
    return r;
}

QString TabelaDFe::Texto() const
{
    QString r;
    for (int l = 0; l < m_linhas.size(); ++l) {
        r += QStringLiteral("-- %1\n").arg(l + 1);
        for (int i = 0; i < m_campos.size(); ++i) {
            const QVariant& v = m_linhas.at(l).at(i);
            QString t;
            if (!v.isValid())
                t = QStringLiteral("(nulo)");
            else if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>())
                t = v.value<Decimal>().normalized().toString();
            else if (v.metaType().id() == QMetaType::QDateTime)
                t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            else if (v.metaType().id() == QMetaType::QByteArray)
                t = QStringLiteral("(%1 bytes)").arg(v.toByteArray().size());
            else if (v.metaType().id() == QMetaType::Bool)
                t = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
            else
                t = v.toString();
            // Escaping line breaks keeps each column on a single line of the dump.
            t.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
            r += m_campos.at(i).nome + u'=' + t + u'\n';
        }
    }
    return r;
}

QString enderecoImpresso(const QString& logradouro, const QString& numero, const QString& complemento,
                         const QString& bairro)
{
    using platform::joinFilled;
    // Joined from the inside out, so a missing part takes its separator with it: "Rua A", "10",
    // "Sala 2" and "Centro" give "Rua A, 10 Sala 2 - Centro".
    const QString rua = joinFilled({joinFilled({logradouro, numero}, QStringLiteral(", ")), complemento}, QStringLiteral(" "));
    return joinFilled({rua, bairro}, QStringLiteral(" - "));
}

QString localidadeImpressa(const QString& municipio, const QString& uf, const QString& cep)
{
    using platform::joinFilled;
    const QString c = cep.trimmed();
    // The label is added only to a CEP that is not blank, otherwise "CEP: " would count as a
    // filled part and print alone.
    return joinFilled({joinFilled({municipio, uf}, QStringLiteral(" - ")), c.isEmpty() ? QString() : QStringLiteral("CEP: ") + c},
                      QStringLiteral("  "));
}

} // namespace kiv::fiscal
