// The program's one PayKit library object: the settings file the library reads, the binding of
// its entry points from the installation's "Bin" folder, its fixed-width arguments, and the
// dialogue routines its callbacks reach.
#pragma once

#include "payments/tef/EZUDaTEFErro.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QLibrary>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace kiv::payments::tef::paykit {

// Inherits the base constructors, so it is built in the same ways as EZUDaTEFErro, and a handler
// that catches the base type catches this one too.
class EZUDaTEFPayKitAPI : public EZUDaTEFErro {
public:
    using EZUDaTEFErro::EZUDaTEFErro;
};

// Tells the display handler which kind of callback a text came from. The DisplayTerminal callback
// sends msgTerminal, DisplayErro msgErro, Mensagem msgInfo, MensagemAdicional msgAdicional,
// MensagemAlerta msgAlerta and PreviewComprovante msgPreview.
enum class TZUDaTEFPayKitTipoMensagem { msgInfo, msgAlerta, msgErro, msgAdicional, msgTerminal, msgPreview };
// Each question callback sets one of these, and it is how a handler tells otherwise similar
// questions apart. The two bar code callbacks, for instance, differ only in teBarrasDigitado and
// teBarrasLido.
enum class TZUDaTEFPayKitTiposEntrada {
    teString, teNumero, teValor, teCartao, teBarrasDigitado, teBarrasLido, teValidade, teData, teCodSeguranca,
    teValorEspecial
};
enum class TZUDaTEFPayKitEstadoOperacao { pkeOperacaoCancelada };

// Describes one question to the operator. A callback fills in what the library told it and leaves
// the rest at these defaults, so a zero limit may simply mean that none was given.
struct TZUDaTEFPayKitDefinicaoCampo {
    QString TituloPergunta;
    QString MascaraDeCaptura;
    TZUDaTEFPayKitTiposEntrada TipoDeEntrada = TZUDaTEFPayKitTiposEntrada::teString;
    qint32 TamanhoMinimo = 0;
    // Zero means no maximum was given. The callbacks' shared question routine then cuts the answer
    // at its own ceiling of 128 characters instead.
    qint32 TamanhoMaximo = 0;
    // The unit depends on TipoDeEntrada. For teValor the callback has divided the library's whole
    // number by 100, so 10000 arrives as 100.0, while for teNumero the number is passed on
    // undivided.
    double ValorMinimo = 0;
    double ValorMaximo = 0;
    // What the library's buffer held when it asked, offered as the starting answer. The bar code
    // questions leave it empty.
    QString ValorInicial;
};

inline constexpr const char* kNomeBiblioteca = "DPOSDRV.dll";
inline constexpr const char* kNomeIni = "dposlocal.ini";

// A plain INI file: sections and keys kept in their order, others' lines kept as read.
class ArquivoIni {
public:
    bool ler(const QString& arquivo);
    bool gravar(const QString& arquivo) const;
    [[nodiscard]] QString valor(const QString& secao, const QString& chave, const QString& padrao = {}) const;
    void setValor(const QString& secao, const QString& chave, const QString& valor);

private:
    // The file is held as lines, not as a parsed map, so an edit to one key can leave all the
    // other lines untouched.
    QStringList m_linhas;
};

// Only declared here, which is enough for the pointer and references below and keeps the table of
// entry points out of the files that include this header.
struct PayKitLib;

// Joins three things with different lifetimes: the settings, the binding to the loaded library,
// and the handlers of whichever client is current. The callbacks carry no context pointer, so they
// can only find this state through the one shared object.
class TZUDaTEFPayKitAPI {
public:
    TZUDaTEFPayKitAPI();
    // Defined out of line because PayKitLib is an incomplete type in this header.
    ~TZUDaTEFPayKitAPI();
    // A copy would share the raw m_lib pointer, and the callbacks would still reach only the
    // original, so copying is ruled out.
    TZUDaTEFPayKitAPI(const TZUDaTEFPayKitAPI&) = delete;
    TZUDaTEFPayKitAPI& operator=(const TZUDaTEFPayKitAPI&) = delete;

    // settings
    [[nodiscard]] const QString& PathPayKit() const { return m_path; }
    // The installation folder, or the library's own file in its "Bin" (whose name is then the one
    // loaded; else the Windows name or its Linux forms).
    void setPathPayKit(const QString& v);
    // Loaded and initialised are separate states: this one follows the m_lib pointer, the next one
    // a flag of its own.
    [[nodiscard]] bool Carregada() const { return m_lib != nullptr; }
    [[nodiscard]] bool Inicializada() const { return m_inicializada; }
    void setInicializada(bool v);
    // The cancellation callback reads this while the library works. When it is false the library
    // is told that the operation is cancelled, so it must be true before a transaction starts and
    // stay so until it ends.
    [[nodiscard]] bool EmTransacao() const { return m_emTransacao; }
    void setEmTransacao(bool v);
    [[nodiscard]] const QString& NomeAutomacao() const { return m_nomeAutomacao; }
    void setNomeAutomacao(const QString& v);
    QString VersaoAutomacao;
    [[nodiscard]] quint8 ModoDesfazimento() const { return m_modoDesfazimento; }
    // Takes an int although the field is a quint8, which can hold only 0 to 255.
    void setModoDesfazimento(int v);
    [[nodiscard]] const QString& CNPJEstabelecimento() const { return m_cnpj; }
    void setCNPJEstabelecimento(const QString& v);
    [[nodiscard]] int NumeroEmpresa() const { return m_empresa; }
    void setNumeroEmpresa(int v);
    [[nodiscard]] int NumeroLoja() const { return m_loja; }
    void setNumeroLoja(int v);
    [[nodiscard]] int NumeroPDV() const { return m_pdv; }
    void setNumeroPDV(int v);
    [[nodiscard]] const QString& ConfiguracaoIpPortaSsl() const { return m_ipPortaSsl; }
    void setConfiguracaoIpPortaSsl(const QString& v);
    [[nodiscard]] const QString& URLCertificado() const { return m_urlCertificado; }
    void setURLCertificado(const QString& v);
    QString PortaPinPad;
    [[nodiscard]] int UltimoNumeroControle() const { return m_ultimoControle; }
    // The program's folder, used when no PayKit folder is set.
    QString PastaPrograma;

    // events
    std::function<void(const QString& linha, bool& tratado)> OnGravarLog;
    // The callbacks pass -1 as ms for information, terminal and additional texts, and 0 for
    // errors, alerts and previews, so a handler must accept both as well as real durations.
    std::function<void(const QString& mensagem, TZUDaTEFPayKitTipoMensagem tipo, int ms)> OnExibeMensagem;
    std::function<void(TZUDaTEFPayKitEstadoOperacao estado, bool& cancelar)> OnTransacaoEmAndamento;
    // item is a zero-based index, both as the preselected entry on the way in and as the choice on
    // the way out. The callbacks treat a negative value as no choice.
    std::function<void(const QString& titulo, const QStringList& opcoes, int& item)> QuandoPerguntarMenu;
    // Leaving acao at 0 accepts resposta, which is then written to the library's buffer. With
    // another value the answer is dropped and the value itself goes back to the library as the
    // callback's result.
    std::function<void(const TZUDaTEFPayKitDefinicaoCampo& definicao, QString& resposta, int& acao)>
        QuandoPerguntarCampo;
    std::function<void(const QString& dados)> QuandoExibirQRCode;
    // Called straight from the alert callback and not through a dialogue routine, so the test for
    // a running transaction does not apply to it. It runs before the alert itself is shown.
    std::function<void(const QString& numeroControle, const QString& msgErro)> QuandoAvaliarTransacaoPendente;
    void LimparEventos();
    // The client whose handlers are assigned (the last one made).
    const void* Dono = nullptr;

    void Inicializar();
    void DesInicializar();

    QString VersaoDPOS();
    void InicializaDPOS(bool forcar);
    void FinalizaDPOS(bool forcar);
    QString CalcPayKitPath(const QString& subPasta, bool verificarSeExiste);
    void TransacaoEspecial(int codigo, QString& dados);
    void DefineParametroTransacao(int codigo, const QString& valor);
    void ExibirMensagemPinPad(const QString& msg, int tempo);
    QString LeIdentificacaoPinPad();
    QString ObterPortaPinPadINI();
    QString TransacaoFuncoesAdministrativas(const platform::Decimal& valor, int cupom, const QString& reservado);
    QString TransacaoCartaoCredito(const platform::Decimal& valor, int cupom);
    QString TransacaoCartaoDebito(const platform::Decimal& valor, int cupom);
    QString TransacaoCartaoVoucher(const platform::Decimal& valor, int cupom);
    QString TransacaoCartaoFrota(const platform::Decimal& valor, int cupom);
    QString TransacaoQRCode(const platform::Decimal& valor, int cupom, const QString& parametros);
    QString TransacaoCartaoCreditoCompleta(const platform::Decimal& valor, int cupom, const QString& tipoOperacao, int parcelas,
                                           const platform::Decimal& valorParcela, const platform::Decimal& taxaServico, bool permiteAlteracao,
                                           const QString& reservado);
    QString TransacaoCartaoDebitoCompleta(const platform::Decimal& valor, int cupom, const QString& tipoOperacao, int parcelas,
                                          int sequencia, const QDate& dataDebito, const platform::Decimal& valorParcela,
                                          const platform::Decimal& taxaServico, bool permiteAlteracao, const QString& reservado);
    QString ObtemLogTransacaoJson(const QString& numeroControle);
    QString ObtemComprovanteTransacao(const QString& numeroControle, bool resumida);
    void TransacaoReimpressaoCupom();
    QString TransacaoResumoVendas();
    int ConfirmarTransacao(const QString& numeroControle);
    int DesfazerTransacao(const QString& numeroControle);
    void CancelarTransacao(const QString& numeroControle);
    void FinalizarTransacao();
    void ConsultaTransacao(const QDate& data, int nsu, QString& resposta, QString& mensagemErro, int empresa = 0,
                           int loja = 0, int pdv = 0);
    // Once the flag is false, the library's next question whether the operation was cancelled is
    // answered with 1. That is how the abort reaches a call that is still running.
    void AbortarTransacao() { setEmTransacao(false); }
    void ForcaAtualizacaoTabelasPinpad();
    void ExibeImagemPinPadPayKit(const QString& arquivo);
    void ApagaImagemPinPadPayKit(const QString& nome);
    int ObtemDadosEmpresaLojaTEF(const QString& cnpj, QString& empresa, QString& loja);
    void GravarLog(const QString& linha, bool traduz = false);

    // The dialogue routines the library's callbacks reach; outside a transaction they only log.
    void ExibirMensagem(const QString& mensagem, TZUDaTEFPayKitTipoMensagem tipo, int ms);
    void PerguntarMenu(const QString& titulo, const QStringList& opcoes, int& item);
    void PerguntarCampo(const TZUDaTEFPayKitDefinicaoCampo& definicao, QString& resposta, int& acao);
    // True lets the operation go on: the cancellation callback turns it into 0 for the library,
    // and false into 1.
    bool TransacaoEmAndamento(TZUDaTEFPayKitEstadoOperacao estado);
    void ExibirQRCode(const QString& dados);
    // Repeated as an alert when the library asks for a confirmation with a blank question.
    [[nodiscard]] const QString& UltimaMsgEnviada() const { return m_ultimaMsg; }

    [[nodiscard]] static QString Valor12(const platform::Decimal& valor);

private:
    void erro(const QString& mensagem);
    void verificarAlteracao(bool diferente);
    void checar(int ret);
    void ajustarIni();
    void iniciarBiblioteca();
    void LoadLibFunctions();
    void UnLoadLibFunctions();
    [[nodiscard]] const PayKitLib& lib();
    [[nodiscard]] QString pastaBase() const;
    [[nodiscard]] QString arquivoIni();
    [[nodiscard]] QString pastaBin();
    void atualizarControle(const QString& controle);
    QString venda(int entrada, const platform::Decimal& valor, int cupom);

    QString m_path;
    QString m_nomeConfigurado;
    bool m_inicializada = false;
    bool m_emTransacao = false;
    QString m_nomeAutomacao;
    quint8 m_modoDesfazimento = 1;
    QString m_cnpj;
    int m_empresa = 0, m_loja = 0, m_pdv = 0;
    QString m_ipPortaSsl, m_urlCertificado;
    // Stays at -1 until a control number has been recorded, so -1 must not be taken for a real
    // one.
    int m_ultimoControle = -1;
    QString m_ultimaMsg;
    // Destroying a QLibrary does not unload the library from the process, so releasing it takes an
    // explicit unload.
    QLibrary m_biblioteca;
    // Null means that no entry points are bound, which is what Carregada() tests.
    PayKitLib* m_lib = nullptr;
};

// The program's single object, made on first use; the library's callbacks reach it through here.
TZUDaTEFPayKitAPI& GetTEFPayKitAPI();
// Registers the callbacks through the library's registration entry points, in their order.
void RegistrarCallbacks(const PayKitLib& lib, const std::function<void(const QString&)>& log);

// Masks what the library's transaction log holds of the card: the number as its first six and
// last four digits, the expiry and security code removed.
[[nodiscard]] QString ProtegerJsonCartao(const QString& json);

} // namespace kiv::payments::tef::paykit
