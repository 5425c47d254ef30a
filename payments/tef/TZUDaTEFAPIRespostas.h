// A sale's stored TEF responses (the journal that survives a crash: one numbered-field file per
// response in the work folder) and the three settings records of the TEF component.
#pragma once

#include "payments/tef/TZUDaTEFResp.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace kiv::payments::tef {

enum class TZUDaTEFAPIIdioma { idPortugues, idIngles, idEspanhol };
enum class TZUDaTEFAPIAmbiente { ambNaoDefinido, ambHomologacao, ambProducao };

class TZUDaTEFAPIDadosAutomacao {
public:
    TZUDaTEFAPIDadosAutomacao() { Clear(); }
    // Leaves CNPJSoftwareHouse as it is.
    void Clear();
    void Assign(const TZUDaTEFAPIDadosAutomacao& o) { *this = o; }

    [[nodiscard]] const QString& NomeSoftwareHouse() const { return m_nomeSoftwareHouse; }
    void setNomeSoftwareHouse(const QString& v) { m_nomeSoftwareHouse = v.trimmed().left(128); }
    [[nodiscard]] const QString& NomeAplicacao() const { return m_nomeAplicacao; }
    void setNomeAplicacao(const QString& v) { m_nomeAplicacao = v.trimmed().left(128); }
    [[nodiscard]] const QString& VersaoAplicacao() const { return m_versaoAplicacao; }
    void setVersaoAplicacao(const QString& v) { m_versaoAplicacao = v.trimmed().left(128); }

    QString CNPJSoftwareHouse, ParamAplicacao, MensagemPinPad;
    bool SuportaSaque = false, SuportaDesconto = false, ImprimeViaClienteReduzida = false,
         SuportaViasDiferenciadas = true, UtilizaSaldoTotalVoucher = false, AutoAtendimento = false;
    int MoedaISO4217 = 986;
    TZUDaTEFAPIIdioma Idioma = TZUDaTEFAPIIdioma::idPortugues;

private:
    QString m_nomeSoftwareHouse, m_nomeAplicacao, m_versaoAplicacao;
};

class TZUDaTEFAPIDadosEstabelecimento {
public:
    void Clear() { *this = {}; }
    void Assign(const TZUDaTEFAPIDadosEstabelecimento& o) { *this = o; }
    [[nodiscard]] const QString& RazaoSocial() const { return m_razaoSocial; }
    void setRazaoSocial(const QString& v) { m_razaoSocial = v.trimmed(); }
    QString CNPJ;

private:
    QString m_razaoSocial;
};

class TZUDaTEFAPIDadosTerminal {
public:
    void Clear() { *this = {}; }
    void Assign(const TZUDaTEFAPIDadosTerminal& o) { *this = o; }
    QString EnderecoServidor, CodEmpresa, CodFilial, CodTerminal, Operador, Senha, PortaPinPad,
        ParamComunicacao;
    TZUDaTEFAPIAmbiente Ambiente = TZUDaTEFAPIAmbiente::ambNaoDefinido;
    bool GravarLogTEF = false;
};

class TZUDaTEFAPIRespostas {
public:
    // `pastaPrograma` is where the default work folder "tef/" is made.
    TZUDaTEFAPIRespostas(TZUDaTEFRespClass tefRespClass, const QString& dirTrabalho, bool gravarRespostas,
                         bool limparRespostasPorTransacao, QString pastaPrograma = QString());

    [[nodiscard]] int Count() const { return static_cast<int>(m_itens.size()); }
    [[nodiscard]] TZUDaTEFResp& Items(int i) { return *m_itens.at(static_cast<std::size_t>(i)); }
    [[nodiscard]] const TZUDaTEFResp& Items(int i) const { return *m_itens.at(static_cast<std::size_t>(i)); }
    [[nodiscard]] const QString& DiretorioTrabalho() const { return m_dirTrabalho; }
    [[nodiscard]] const TZUDaTEFRespClass& TEFRespClass() const { return m_respClass; }
    [[nodiscard]] bool GravarRespostas() const { return m_gravarRespostas; }
    [[nodiscard]] bool LimparRespostasPorTransacao() const { return m_limparPorTransacao; }

    [[nodiscard]] const QString& IdentificadorTransacao() const { return m_identificador; }
    void setIdentificadorTransacao(const QString& valor, const QDateTime& agora = QDateTime::currentDateTime());
    [[nodiscard]] const QDateTime& DataHoraIdentificador() const { return m_dataHoraIdentificador; }

    void Clear();
    void Assign(const TZUDaTEFAPIRespostas& source);

    [[nodiscard]] int AcharTransacao(const QString& rede, const QString& nsu, const QString& codigoFinalizacao) const;
    int AdicionarRespostaTEF(const TZUDaTEFResp& resp);
    void SalvarRespostasTEF();
    void GravarRespostaTEF(int index);
    void GravarRespostaTEF(TZUDaTEFResp& resp);
    void ApagarRespostaTEF(int index);
    void ApagarRespostaTEF(const TZUDaTEFResp* resp);
    void LimparRespostasTEF();
    // Files that cannot be read as a stored response are left in the folder and listed in
    // ArquivosInvalidos with a message for the operator; the others load as usual.
    void CarregarRespostasDoDiretorioTrabalho();
    [[nodiscard]] const QStringList& ArquivosInvalidos() const { return m_invalidos; }

    // Records that the confirmation or undo was sent; with a status, also which of the two (so a
    // restart knows an undone charge from a confirmed one).
    void AtualizarTransacaoComTerceiraPerna(const QString& rede, const QString& nsu, const QString& codigoFinalizacao,
                                            std::optional<TZUDaTEFStatusTransacao> status = std::nullopt);
    void AtualizarTransacaoComTerceiraPerna(TZUDaTEFResp* resp,
                                            std::optional<TZUDaTEFStatusTransacao> status = std::nullopt);

    // Makes the work folder ready (created when missing); raises when it cannot.
    void prepararDiretorio();

private:
    void gravarArquivoResposta(int index, bool sobrescrever);
    [[nodiscard]] bool pertenceALista(const QString& arquivo) const;
    [[nodiscard]] int indiceDe(const TZUDaTEFResp* resp) const;

    TZUDaTEFRespClass m_respClass;
    QString m_dirTrabalho;
    QString m_pastaPrograma;
    bool m_gravarRespostas;
    bool m_limparPorTransacao;
    TZUDaTEFRespostas m_itens;
    QString m_identificador;
    QDateTime m_dataHoraIdentificador;
    QStringList m_invalidos;
};

// The folder with a trailing separator; an empty text stays empty.
[[nodiscard]] QString comBarraFinal(const QString& pasta);

} // namespace kiv::payments::tef
