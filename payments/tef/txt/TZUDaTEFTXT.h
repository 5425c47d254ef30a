// The file exchange with a TEF manager program: the numbered-field text file, the folders, names
// and time limits of the exchange, and the cycle of writing a request, waiting for its status and
// response, and checking that the answer belongs to the request.
#pragma once

#include "payments/tef/TZUDaInformacao.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace kiv::payments::tef::txt {

// "003-000": field and sequence, each with at least three digits.
[[nodiscard]] QString chaveTXT(int identificacao, int sequencia);

// One field: its key as name, and its value with the readings and writings of the exchange.
class TZUDaTEFCampo {
public:
    QString Nome;
    TZUDaInformacao Info;
    [[nodiscard]] const QString& AsString() const { return Info.AsString(); }
    void setTexto(const QString& v) { Info.setAsString(v); }
    // 0 writes an empty value.
    void setInteiro(qint64 v) { Info.setAsString(v == 0 ? QString() : QString::number(v)); }
    void setValor(const platform::Decimal& v) { Info.setAsFloat(v); }
    void setData(QDate d) { Info.setAsDate(d); }
    void setHora(QTime h) { Info.setAsTime(h); }
};

class TZUDaTEFCampos {
public:
    [[nodiscard]] int Count() const { return static_cast<int>(m_itens.size()); }
    [[nodiscard]] TZUDaTEFCampo& Items(int i) { return m_itens.at(static_cast<std::size_t>(i)); }
    [[nodiscard]] const TZUDaTEFCampo& Items(int i) const { return m_itens.at(static_cast<std::size_t>(i)); }
    [[nodiscard]] TZUDaTEFCampo* GetCampoIdSeq(int identificacao, int sequencia);
    [[nodiscard]] const TZUDaTEFCampo* GetCampoIdSeq(int identificacao, int sequencia) const;
    // The literal "Nil" stands for no value.
    TZUDaTEFCampo& AdicionarCampo(int identificacao, int sequencia, const QString& valor);
    TZUDaTEFCampo& AdicionarCampo(int identificacao) { return AdicionarCampo(identificacao, 0, QStringLiteral("Nil")); }
    void RemoverCampo(int identificacao, int sequencia = 0);
    TZUDaTEFCampo& New();
    void Clear() { m_itens.clear(); }

private:
    std::deque<TZUDaTEFCampo> m_itens;
};

class TZUDaTEFTXTArquivo {
public:
    bool IgnorarVazios = true;
    [[nodiscard]] int Count() const { return m_campos.Count(); }
    [[nodiscard]] const TZUDaTEFCampo& GetItem(int i) const { return m_campos.Items(i); }
    [[nodiscard]] TZUDaTEFCampos& Campos() { return m_campos; }
    [[nodiscard]] const TZUDaTEFCampos& Campos() const { return m_campos; }
    // Created empty when absent, so that a caller can always set it.
    TZUDaTEFCampo& GetCampoIdSeq(int identificacao, int sequencia);
    // The value of a field, empty when absent (never creates it).
    [[nodiscard]] TZUDaInformacao Valor(int identificacao, int sequencia) const;
    void Clear() { m_campos.Clear(); }
    // Raises EZUDaTEFArquivo for a missing file or a malformed line (fields read so far kept).
    void LerArquivo(const QString& nomeArquivo);
    void LerArquivo(const QStringList& linhas);
    // Replaces the file: sorted lines, CR LF, the 8-bit code page, on disk when it returns.
    void SalvarArquivo(const QString& nomeArquivo) const;
    void SalvarArquivo(QStringList& linhas) const;

private:
    void lerLinha(const QString& linha);
    TZUDaTEFCampos m_campos;
};

class TZUDaTEFTXTConfig {
public:
    TZUDaTEFTXTConfig() { Clear(); }
    void Clear();
    // Every setting except NivelLog.
    void Assign(const TZUDaTEFTXTConfig& o);

    [[nodiscard]] const QString& DirReq() const { return m_dirReq; }
    void setDirReq(const QString& v) { m_dirReq = pasta(v, "DirReq", m_dirReq); }
    [[nodiscard]] const QString& DirResp() const { return m_dirResp; }
    void setDirResp(const QString& v) { m_dirResp = pasta(v, "DirResp", m_dirResp); }
    [[nodiscard]] const QString& ArqReq() const { return m_arqReq; }
    void setArqReq(const QString& v) { m_arqReq = nomeArquivo(v); }
    [[nodiscard]] const QString& ArqResp() const { return m_arqResp; }
    void setArqResp(const QString& v) { m_arqResp = nomeArquivo(v); }
    [[nodiscard]] const QString& ArqSts() const { return m_arqSts; }
    void setArqSts(const QString& v) { m_arqSts = nomeArquivo(v); }
    [[nodiscard]] const QString& ArqTemp() const { return m_arqTemp; }
    void setArqTemp(const QString& v) { m_arqTemp = nomeArquivo(v); }
    QString ArqLog;
    quint8 NivelLog = 2;
    [[nodiscard]] int TempoLimiteEsperaStatus() const { return m_limiteStatus; }
    void setTempoLimiteEsperaStatus(int ms) { m_limiteStatus = std::clamp(ms, 1000, 30000); }
    int TempoEsperaLacoVerificacaoArquivo = 250;

private:
    static QString pasta(const QString& valor, const char* nome, const QString& atual);
    static QString nomeArquivo(const QString& valor);
    QString m_dirReq, m_dirResp, m_arqReq, m_arqResp, m_arqSts, m_arqTemp;
    int m_limiteStatus = 7000;
};

class TZUDaTEFTXTClass {
public:
    TZUDaTEFTXTClass();
    virtual ~TZUDaTEFTXTClass() = default;
    TZUDaTEFTXTClass(const TZUDaTEFTXTClass&) = delete;
    TZUDaTEFTXTClass& operator=(const TZUDaTEFTXTClass&) = delete;

    [[nodiscard]] TZUDaTEFTXTConfig& Config() { return m_config; }
    void setConfig(const TZUDaTEFTXTConfig& c) { m_config.Assign(c); }

    std::function<void(const QString& linha, bool& tratado)> QuandoGravarLog;
    std::function<void(const QString& arquivoAguardado, double segundosParaTimeOut, bool& interromper)>
        QuandoAguardarArquivo;
    // The pause between two looks at the folder and the clock the waits are measured by
    // (milliseconds); tests replace both.
    std::function<void(int ms)> Pausar;
    std::function<qint64()> Relogio;

    [[nodiscard]] QString ArqReq() const { return m_config.DirReq() + m_config.ArqReq(); }
    [[nodiscard]] QString ArqResp() const { return m_config.DirResp() + m_config.ArqResp(); }
    [[nodiscard]] QString ArqSts() const { return m_config.DirResp() + m_config.ArqSts(); }
    [[nodiscard]] QString ArqTemp() const { return m_config.DirReq() + m_config.ArqTemp(); }
    [[nodiscard]] quint8 NivelLog() const { return m_config.NivelLog; }
    [[nodiscard]] QString ModeloTEF() const { return GetModeloTEF(); }
    [[nodiscard]] QString VersaoTEF() const { return GetVersaoTEF(); }

    virtual void DoException(const QString& msg);
    [[nodiscard]] virtual QString GetModeloTEF() const { return QStringLiteral("Nenhum"); }
    [[nodiscard]] virtual QString GetVersaoTEF() const { return QStringLiteral("0"); }

    void GravarLog(const QString& linha, int nivel);

private:
    TZUDaTEFTXTConfig m_config;
};

enum class TZUDaTEFTXTStatus { tefstLivre, tefstEnviandoRequisicao, tefstAguardandoSts, tefstAguardandoResp };

class TZUDaTEFTXTBaseClass : public TZUDaTEFTXTClass {
public:
    TZUDaTEFTXTArquivo Req, Resp, ParamReq;
    [[nodiscard]] TZUDaTEFTXTStatus Status() const { return m_status; }
    qint64 IdSeq = 0;
    std::function<void(TZUDaTEFTXTArquivo& aReq)> AntesGravarRequisicao;
    std::function<void()> QuandoMudarStatus;
    std::function<void(const QString& header, qint64& id)> QuandoObterID;

    virtual void ApagarArquivosDeComunicacao();
    virtual void ApagarArquivoStatus();
    virtual void ApagarArquivoResposta();
    virtual void LimparRequisicao();
    virtual void LimparResposta();
    virtual void PrepararRequisicao(const QString& header);
    virtual void EnviarRequisicao(bool aguardaResposta = true);
    virtual void LerParamRequisicao();
    virtual void GravarRequisicao();
    virtual bool AguardarStatus();
    virtual bool AguardarResposta();
    virtual void LerArquivoResposta(const QString& arq);
    virtual bool VerificarRespostaValida();

    // The values of a card's number and expiry never reach the log.
    [[nodiscard]] static QStringList linhasParaLog(const TZUDaTEFTXTArquivo& a);

protected:
    void setStatus(TZUDaTEFTXTStatus s);
    void apagarArquivo(const QString& arq);
    [[nodiscard]] qint64 novoID(const QString& header);

private:
    TZUDaTEFTXTStatus m_status = TZUDaTEFTXTStatus::tefstLivre;
};

} // namespace kiv::payments::tef::txt
