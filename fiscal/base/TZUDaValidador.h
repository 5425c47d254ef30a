// Validator of Brazilian document numbers and codes, and its free-function wrappers.
#pragma once

#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/TZUDaCalcDigito.h"

#include <QString>
#include <functional>

namespace kiv::fiscal {

// Holds one document, the settings that govern its check and the outcome in a single object. The
// caller sets the kind and the other public fields, passes the text to setDocumento, calls Validar
// and then reads the outcome through MsgErro and the other const getters. The free functions at
// the end wrap that sequence for callers that need only an answer.
enum class TZUDaValTipoDocto {
    docCPF,
    docCNPJ,
    docUF,
    docInscEst,
    docNumCheque,
    docPIS,
    docCEP,
    docCartaoCredito,
    docSuframa,
    docGTIN,
    docRenavam,
    docEmail,
    docCNH,
    docPrefixoGTIN,
    docCAEPF,
    docPlacaMercosul,
    docCNS,
};

using TZUDaValidadorMsg = std::function<void(const QString& Mensagem)>;

class TZUDaValidador {
public:
    TZUDaValidador() = default;

    // Runs the check of TipoDocto; true when MsgErro ends empty. Raises EZUDaException with
    // RaiseExcept, and for a kind outside the enumeration.
    bool Validar();
    // The cleaned document in its printed form, by TipoDocto.
    [[nodiscard]] QString Formatar() const;

    [[nodiscard]] const QString& Documento() const { return m_documento; }
    void setDocumento(const QString& documento);

    // These getters return references into the object, so a caller that needs the text beyond the
    // validator's life must copy it.
    [[nodiscard]] const QString& DoctoValidado() const { return m_doctoValidado; }
    [[nodiscard]] const QString& MsgErro() const { return m_msgErro; }
    [[nodiscard]] const QString& DigitoCalculado() const { return m_digitoCalculado; }

    TZUDaCalcDigito& Modulo() { return m_modulo; }
    [[nodiscard]] const TZUDaCalcDigito& Modulo() const { return m_modulo; }

    TZUDaValTipoDocto TipoDocto = TZUDaValTipoDocto::docCPF;
    QString Complemento;        // the UF of docInscEst and docCEP
    // The default holds the separators of a printed CPF (000.000.000-00) and CNPJ
    // (00.000.000/0000-00).
    QString IgnorarChar = QStringLiteral("./-");
    bool ExibeDigitoCorreto = false;
    bool AjustarTamanho = false;
    bool PermiteVazio = false;
    bool RaiseExcept = false;
    // Empty by default. Calling an empty std::function throws std::bad_function_call, so it has to
    // be tested before use.
    TZUDaValidadorMsg OnMsgErro;

private:
    // Being const, it returns the cleaned text and leaves m_documento unchanged.
    [[nodiscard]] QString limpar() const;
    void ajustar(int tamanho);
    void falhaDigito(const QString& mensagem, const QString& sufixo);

    // The checks take no argument and return nothing: input and verdict pass through the members,
    // and an m_msgErro left empty means that the document passed.
    void validarCPF();
    void validarCNPJ();
    void validarUF();
    void validarInscEst();
    void validarNumCheque();
    void validarPIS();
    void validarCEP();
    void validarCartaoCredito();
    void validarSuframa();
    void validarGTIN();
    void validarRenavam();
    void validarEmail();
    void validarCNH();
    void validarPrefixoGTIN();
    void validarCAEPF();
    void validarPlacaMercosul();
    void validarCNS();

    QString m_documento;
    QString m_doctoValidado;
    QString m_msgErro;
    QString m_digitoCalculado;
    TZUDaCalcDigito m_modulo;
};

// Each builds its own validator (no exceptions, no empty document) and returns "" or the message.
[[nodiscard]] QString ValidarDocumento(TZUDaValTipoDocto tipo, const QString& documento,
                                       const QString& complemento = QString());
// An empty result means valid, so callers test ValidarCPF(x).isEmpty() for a good number.
[[nodiscard]] QString ValidarCPF(const QString& documento);
[[nodiscard]] QString ValidarCNPJ(const QString& documento);
[[nodiscard]] QString ValidarGTIN(const QString& documento);
[[nodiscard]] QString ValidarPrefixoGTIN(const QString& documento);
[[nodiscard]] QString ValidarUF(const QString& documento);
// Takes the UF as well, since the docInscEst check needs it as Complemento.
[[nodiscard]] QString ValidarIE(const QString& documento, const QString& uf);
[[nodiscard]] QString ValidarEmails(const QString& emails);
[[nodiscard]] QString ValidarCNPJouCPF(const QString& documento);
[[nodiscard]] QString NumeroCNPJouCPFValido(const QString& documento);
[[nodiscard]] QString CalcularDigitoModulo11(const QString& digitos, int multiplicadorInicial,
                                             int multiplicadorFinal);
[[nodiscard]] QString FormatarDocumento(TZUDaValTipoDocto tipo, const QString& documento);

} // namespace kiv::fiscal
