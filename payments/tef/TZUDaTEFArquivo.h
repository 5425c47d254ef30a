// Numbered-field files: "iii-sss = value" lines kept sorted, their line view and the numbered
// parameter list.
#pragma once

#include "payments/tef/TZUDaInformacao.h"

#include <QString>
#include <QStringList>

namespace kiv::payments::tef {

// "007-012": the identification to at least three digits, the sequence to exactly three.
[[nodiscard]] QString chaveTEF(qint32 identificacao, qint32 sequencia);

class TZUDaTEFLinha {
public:
    virtual ~TZUDaTEFLinha() = default;

    [[nodiscard]] virtual QString Linha() const { return m_linha; }
    virtual void setLinha(const QString& linha);

    [[nodiscard]] qint32 Identificacao() const { return m_identificacao; }
    [[nodiscard]] qint16 Sequencia() const { return m_sequencia; }
    [[nodiscard]] QString Chave() const;
    [[nodiscard]] const TZUDaInformacao& Informacao() const { return m_informacao; }

private:
    QString m_linha;
    QString m_chave;
    qint32 m_identificacao = 0;
    qint16 m_sequencia = 0;
    TZUDaInformacao m_informacao;
};

class TZUDaTEFArquivo {
public:
    TZUDaTEFArquivo() = default;
    TZUDaTEFArquivo(const TZUDaTEFArquivo& o) : m_linhas(o.m_linhas) {}
    TZUDaTEFArquivo& operator=(const TZUDaTEFArquivo& o)
    {
        m_linhas = o.m_linhas;
        return *this;
    }
    virtual ~TZUDaTEFArquivo() = default;

    void Clear() { m_linhas.clear(); }
    [[nodiscard]] int Count() const { return m_linhas.size(); }
    [[nodiscard]] const QStringList& linhas() const { return m_linhas; }

    // An empty value only removes the field.
    virtual void GravaInformacao(const QString& chave, const QString& informacao);
    virtual void GravaInformacao(const QString& chave, const TZUDaInformacao& informacao);
    virtual void GravaInformacao(qint32 identificacao, qint32 sequencia, const QString& informacao);
    virtual void GravaInformacao(qint32 identificacao, qint32 sequencia, const TZUDaInformacao& informacao);
    virtual const TZUDaInformacao& LeInformacao(qint32 identificacao, qint32 sequencia);
    virtual const TZUDaInformacao& LeInformacao(const QString& chave);
    // The returned line is shared by every read: use it before the next call.
    virtual const TZUDaTEFLinha& LeLinha(qint32 identificacao, qint32 sequencia);
    virtual const TZUDaTEFLinha& LeLinha(const QString& chave);
    const TZUDaTEFLinha& Linha(int index);

    [[nodiscard]] int AchaLinha(const QString& chave) const;
    [[nodiscard]] int AchaLinha(qint32 identificacao, qint32 sequencia) const;

    // Raises EZUDaTEFArquivo when the file is missing (the content stays cleared).
    void LeArquivo(const QString& nomeArquivo);
    // Replaces the file; with doFlushToDisk the new content has reached the disk on return, and a
    // crash while writing leaves the old file whole, never a torn one.
    void GravarArquivo(const QString& nomeArquivo, bool doFlushToDisk) const;

    // The text of every line followed by CR LF.
    [[nodiscard]] QString texto() const;

private:
    void adicionar(const QString& linha);

    QStringList m_linhas;
    TZUDaTEFLinha m_linha;
};

// name=value lines whose names are field numbers.
class TZUDaTEFParametros {
public:
    [[nodiscard]] QString ValueInfo(quint16 info) const;
    // An empty value removes the line.
    void setValueInfo(quint16 info, const QString& valor);
    [[nodiscard]] const QStringList& linhas() const { return m_linhas; }
    void Clear() { m_linhas.clear(); }
    void Add(const QString& linha) { m_linhas.append(linha); }

private:
    [[nodiscard]] int indice(quint16 info) const;
    QStringList m_linhas;
};

} // namespace kiv::payments::tef
