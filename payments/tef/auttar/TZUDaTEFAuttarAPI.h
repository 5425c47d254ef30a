// The program's one CTFClient object: the service's settings file and start, the binding of its
// library from the installation's "bin" folder, and the command loop through which the library
// asks for messages, menus and values while a transaction runs.
#pragma once

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFArquivo.h"
#include "platform/decimal/Decimal.h"

#include <QDateTime>
#include <QLibrary>
#include <QString>
#include <QStringList>

#include <functional>

namespace kiv::payments::tef::auttar {

class EZUDaTEFAuttarAPI : public EZUDaTEFAPIErro {
public:
    using EZUDaTEFAPIErro::EZUDaTEFAPIErro;
};

inline constexpr const char* kNomeBiblioteca = "ctfclient.dll";
inline constexpr const char* kArquivoConfig = "configCTFClient.xml";
// The start script the service ships with for this system.
inline constexpr const char* kScriptServico = "ctf-client-desktop.sh";

struct CTFClientLib;

class TZUDaTEFAuttarAPI {
public:
    TZUDaTEFAuttarAPI();
    ~TZUDaTEFAuttarAPI();
    TZUDaTEFAuttarAPI(const TZUDaTEFAuttarAPI&) = delete;
    TZUDaTEFAuttarAPI& operator=(const TZUDaTEFAuttarAPI&) = delete;

    [[nodiscard]] const QString& PathCTFClient() const { return m_path; }
    void setPathCTFClient(const QString& v);
    // The library's file name when the settings name one (else the Windows name or its Linux forms).
    QString NomeBibliotecaConfigurada;
    [[nodiscard]] const QString& EnderecoTCP() const { return m_endereco; }
    void setEnderecoTCP(const QString& v);
    int PortaTCP = 2500;
    [[nodiscard]] const QString& CodEstabelecimento() const { return m_estabelecimento; }
    void setCodEstabelecimento(const QString& v);
    [[nodiscard]] const QString& CodLoja() const { return m_loja; }
    void setCodLoja(const QString& v);
    [[nodiscard]] const QString& CodPDV() const { return m_pdv; }
    void setCodPDV(const QString& v);
    [[nodiscard]] const QString& CNPJAut() const { return m_cnpj; }
    void setCNPJAut(const QString& v);
    QString NomeAplicacao, VersaoAplicacao;
    bool Criptografia = false, Homologacao = false, EfetuarLog = false, Interativo = true, SuporteHttps = true;
    QString PortaPinPad, MensagemPinPad, LoginAut, SenhaAut, ParametrosInicializacao;
    [[nodiscard]] TZUDaTEFParametros& SubCampos() { return m_subCampos; }
    [[nodiscard]] const QString& TituloMenu() const { return m_tituloMenu; }
    [[nodiscard]] const QString& UltimaMensagem() const { return m_ultimaMensagem; }
    [[nodiscard]] bool Inicializada() const { return m_inicializada; }
    void setInicializada(bool v);
    [[nodiscard]] bool Carregada() const { return m_lib != nullptr; }
    [[nodiscard]] bool EmTransacao() const { return m_emTransacao; }

    std::function<void(const QString& linha, bool& tratado)> QuandoGravarLog;
    std::function<void(const QString& mensagem, int tela, int ms, bool& cancelar)> QuandoExibirMensagem;
    std::function<void(const QString& titulo, const QStringList& opcoes, int& item)> QuandoPerguntarMenu;
    std::function<void(const QString& titulo, int tipoCampo, int tamMaximo, bool zerosAEsquerda, QString& resposta,
                       bool& cancelar)>
        QuandoPerguntarCampo;
    std::function<void(bool& cancelar)> QuandoTransacaoEmAndamento;
    // The pause between two starts of the service (tests make it return at once).
    std::function<void(int ms)> Aguardar;
    // The client whose handlers are assigned (the last one made).
    const void* Dono = nullptr;
    void LimparEventos();

    void Inicializar();
    void DesInicializar();
    void ExecutarTransacaoCTF(int operacao, const platform::Decimal& valor, const QString& numDocto,
                              const QDateTime& dataFiscal, int numTransacao, const QString& dados = {});
    void FinalizarTransacaoCTF(bool confirmar, int numTransacao, const QDateTime& dataFiscal, const QString& dados = {});
    void AbortarTransacao() { m_emTransacao = false; }
    bool AutenticacaoTerminal();
    // The subfield read as a number; -1 when empty or not one.
    [[nodiscard]] int SubCampoNumero(int subCampo) const;

    // Fixed-width arguments, exposed for the client.
    [[nodiscard]] static QString ValorCentavos(const platform::Decimal& valor);
    [[nodiscard]] QString ParametrosIniciais();
    [[nodiscard]] QString PastaCTFClient();
    [[nodiscard]] QString SubPasta(const QString& nome, bool deveExistir);
    [[nodiscard]] bool CTFClientAtivo() const;

private:
    void erro(const QString& mensagem);
    void GravarLog(const QString& linha);
    void AjustarVariaveisAmbiente();
    void AjustarConfigCTFClient();
    void IniciarServicoCTFClient();
    void LoadLibFunctions();
    void UnLoadLibFunctions();
    const CTFClientLib& lib();
    void ProcessarComandosCTF();
    void DoExibirMensagem(const QString& mensagem, int tela, int ms, bool& cancelar);
    void LimparMensagem(int tela);
    int DoPerguntarMenu(const QString& opcoes, const QString& titulo);
    void DoPerguntarCampo(int tipoCampo, int tamMaximo, QString& resposta, const QString& titulo, bool& cancelar,
                          bool zerosAEsquerda);
    [[nodiscard]] QString semSenha(const QString& dados) const;

    QString m_path, m_endereco = QStringLiteral("127.0.0.1"), m_estabelecimento, m_loja, m_pdv, m_cnpj;
    TZUDaTEFParametros m_subCampos;
    QString m_tituloMenu, m_ultimaMensagem;
    bool m_inicializada = false;
    bool m_emTransacao = false;
    QLibrary m_biblioteca;
    CTFClientLib* m_lib = nullptr;
};

TZUDaTEFAuttarAPI& GetTEFAuttarAPI();

// A value of a subfield that holds card data or a typed secret, as the log may show it.
[[nodiscard]] QString MascararSubCampo(int subCampo, const QString& valor);

} // namespace kiv::payments::tef::auttar
