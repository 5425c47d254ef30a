// The INI form of the own layouts that keep sections of their own: one section read or written at a time,
// numbers with a point (either mark read), dates day first, texts on one line.
#pragma once

#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/TNFSeWClass.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/LocalTextFile.h"

#include <QStringDecoder>

#include <utility>

namespace kiv::fiscal::nfse::ini {

// The keys of one section as the form reads them; an absent section reads nothing.
struct SecaoLida {
    const IniFile& ini;
    QString nome;
    [[nodiscard]] bool existe() const { return ini.sectionExists(nome); }
    [[nodiscard]] bool tem(const char* chave) const { return ini.valueExists(nome, QString::fromLatin1(chave)); }
    [[nodiscard]] QString t(const char* chave, const QString& padrao = {}) const
    {
        return ini.readString(nome, QString::fromLatin1(chave), padrao);
    }
    [[nodiscard]] int i(const char* chave, int padrao = 0) const { return ini.readInteger(nome, QString::fromLatin1(chave), padrao); }
    [[nodiscard]] Decimal d(const char* chave) const { return LerDecimal(ini, nome, QString::fromLatin1(chave)); }
    // A date read only when the key holds something; then an unreadable one is no date.
    void data(const char* chave, QDateTime& campo) const
    {
        if (const QString v = t(chave); !v.isEmpty())
            campo = DataTolerante(v);
    }
    // The text with the provider's line-break marker turned back into line breaks.
    [[nodiscard]] QString comQuebras(const char* chave, const QString& marca) const
    {
        QString s = t(chave);
        if (!marca.isEmpty())
            s.replace(marca, QStringLiteral("\r\n"));
        return s;
    }
};

// A district written as UTF-8 and read through the code page comes back as what was meant.
[[nodiscard]] inline QString Redecodificado(const QString& texto)
{
    const QByteArray bytes = platform::encodeLocalText(texto, platform::TextEncoding::Windows1252);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString r = utf8(bytes);
    return utf8.hasError() || r.isEmpty() ? texto : r;
}

// The sections as they are written. A value is one line: a line break inside it would start a key or a section
// of its own, so it becomes a blank; the texts that carry the provider's marker get the marker instead (unless
// the marker is itself a line break).
class SecaoEscrita {
public:
    SecaoEscrita(IniFile& ini, QString marca) : m_ini(ini), m_marca(std::move(marca)) {}
    void abrir(const char* nome) { m_secao = QString::fromLatin1(nome); }
    void abrir(const QString& nome) { m_secao = nome; }
    void t(const char* chave, const QString& valor) { m_ini.writeString(m_secao, QString::fromLatin1(chave), umaLinha(valor)); }
    void q(const char* chave, const QString& valor)
    {
        QString s = valor;
        if (!m_marca.isEmpty() && !m_marca.contains(QLatin1Char('\r')) && !m_marca.contains(QLatin1Char('\n'))) {
            s.replace(QLatin1String("\r\n"), m_marca);
            s.replace(QLatin1Char('\r'), m_marca);
            s.replace(QLatin1Char('\n'), m_marca);
        }
        t(chave, s);
    }
    void d(const char* chave, const Decimal& valor) { t(chave, TextoDecimalGeral(valor)); }
    void i(const char* chave, int valor) { t(chave, QString::number(valor)); }
    // A date only when there is one.
    void data(const char* chave, const QDateTime& valor)
    {
        if (valor.isValid() && !valor.isNull() && valor.date() > QDate(1899, 12, 30))
            t(chave, TextoDataHora(valor));
    }

private:
    static QString umaLinha(QString s)
    {
        s.replace(QLatin1String("\r\n"), QLatin1String(" "));
        s.replace(QLatin1Char('\r'), QLatin1Char(' '));
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return s;
    }
    IniFile& m_ini;
    QString m_marca;
    QString m_secao;
};

// The provider's section of a note ("DadosPrestador"): name, registration and address, in this order; with `contato`
// the address's complement (after the number) and the telephone and e-mail (at the end) too.
inline void EscreverDadosPrestador(SecaoEscrita& w, const TDadosPrestador& p, bool contato)
{
    w.abrir("DadosPrestador");
    w.t("RazaoSocial", p.RazaoSocial);
    w.t("NomeFantasia", p.NomeFantasia);
    w.t("CNPJ", p.IdentificacaoPrestador.CpfCnpj);
    w.t("InscricaoMunicipal", p.IdentificacaoPrestador.InscricaoMunicipal);
    w.t("Logradouro", p.Endereco.Endereco);
    w.t("Numero", p.Endereco.Numero);
    if (contato)
        w.t("Complemento", p.Endereco.Complemento);
    w.t("Bairro", p.Endereco.Bairro);
    w.t("CodigoMunicipio", p.Endereco.CodigoMunicipio);
    w.t("xMunicipio", p.Endereco.xMunicipio);
    w.t("UF", p.Endereco.UF);
    w.t("CEP", p.Endereco.CEP);
    if (contato) {
        w.t("Telefone", p.Contato.Telefone);
        w.t("Email", p.Contato.Email);
    }
}

// What `EscreverDadosPrestador` wrote, read back.
inline void LerDadosPrestador(const SecaoLida& r, TDadosPrestador& p, bool contato)
{
    p.RazaoSocial = r.t("RazaoSocial");
    p.NomeFantasia = r.t("NomeFantasia");
    p.IdentificacaoPrestador.CpfCnpj = r.t("CNPJ");
    p.IdentificacaoPrestador.InscricaoMunicipal = r.t("InscricaoMunicipal");
    p.Endereco.Endereco = r.t("Logradouro");
    p.Endereco.Numero = r.t("Numero");
    p.Endereco.CodigoMunicipio = r.t("CodigoMunicipio");
    p.Endereco.xMunicipio = r.t("xMunicipio");
    p.Endereco.UF = r.t("UF");
    p.Endereco.CEP = r.t("CEP");
    p.Endereco.Bairro = Redecodificado(r.t("Bairro"));
    if (contato) {
        p.Endereco.Complemento = r.t("Complemento");
        p.Contato.Telefone = r.t("Telefone");
        p.Contato.Email = r.t("Email");
    }
}

// "Itens001" ...
[[nodiscard]] inline QString SecaoItem(int i) { return QStringLiteral("Itens%1").arg(i, 3, 10, QLatin1Char('0')); }

} // namespace kiv::fiscal::nfse::ini
