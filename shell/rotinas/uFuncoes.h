// Shared routine unit: alerts and prompts, server date and time, masks, IBGE codes, spreadsheet
// export, e-mail, the daily text log, settings, process and window checks and MD5.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <functional>
#include <stdexcept>

namespace kiv::platform::db {
class Dataset;
}
namespace kiv::platform::net {
class SmtpClient;
}
namespace kiv::platform::ui {
class DialogService;
}
namespace kiv::shell::ui {
class TfrmToast;
}

namespace kiv::shell {

class Tdmgeral;

// A file the routines could not write.
class FuncoesError : public std::runtime_error {
public:
    explicit FuncoesError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] QString message() const { return m_message; }

private:
    QString m_message;
};

// ---- windows

// The alert box: caption, message and, when `ciente`, the acknowledgement box.
void exibe_alerta(platform::ui::DialogService& dialogs, const QString& titulo, const QString& mensagem, bool ciente);

// The value prompt; `tipo` 0 integer, 1 number, 2 date, 3 text. `resultado` gets the edit's text
// whatever button closed the window (empty after Cancela).
void entrada_valor(platform::ui::DialogService& dialogs, const QString& titulo, const QString& texto, quint8 tipo,
                   QVariant& resultado, int largura, const QString& mascara);

// A date asked through the date prompt; a null date when cancelled or not a date.
[[nodiscard]] QDate seleciona_data(platform::ui::DialogService& dialogs);

// The toast with the message for 3,500 ms; the window is created on first use and kept.
void exibe_toast(const QString& mensagem);
[[nodiscard]] ui::TfrmToast* frmToast();

// Top-level windows, hidden ones included, whose title contains `texto` in any case.
[[nodiscard]] int conta_janelas(const QString& texto);

// Opens a written file in the desktop's program for it; false when none took it.
using AbreArquivo = std::function<bool(const QString& caminho)>;
[[nodiscard]] bool abreArquivo(const QString& caminho);

// Writes the dataset (labels in row 1, records from row 2) to a spreadsheet file (0600) in the
// user's own export folder (0700, in the session's runtime folder or the temporary one) and opens it. Nothing for an empty dataset. Returns the file written, or empty.
QString exporta_excel(const platform::db::Dataset& dataset, platform::ui::DialogService& dialogs,
                      const AbreArquivo& abrir = abreArquivo);

// ---- database

// The database server's current date and time. Database errors reach the caller.
[[nodiscard]] QDate data_servidor(Tdmgeral& dm);
[[nodiscard]] QTime hora_servidor(Tdmgeral& dm);

// `valor` of the `configuracao` row with that `codigo`; empty when there is none.
[[nodiscard]] QString le_configuracao(Tdmgeral& dm, const QString& codigo);

// Shows the municipality look-up for the state, with `qryMunicipio_Ibge` filtered to it; true
// when the user left the wanted row current, false when cancelled.
using ConsultaMunicipio = std::function<bool(int id_uf_ibge, const QString& municipio)>;

// The IBGE code of the municipality; empty for an unknown state or a cancelled look-up.
// Without a look-up a name not found gives the empty code.
void busca_codigo_ibge(Tdmgeral& dm, const QString& uf, const QString& municipio, QString& resultado,
                       const ConsultaMunicipio& consulta = {});

// One HTML e-mail through the mail component, sent as the company's trade name. A failure is
// shown in a message box.
void envia_email(Tdmgeral& dm, const platform::net::SmtpClient& ZUDaMail1, platform::ui::DialogService& dialogs,
                 const QString& destinatario, const QString& assunto, const QString& corpo, const QStringList& anexos);

// ---- files and system

// Appends "hh:mm:ss - texto" to "logs/<nome>_ddmmyyyy.txt" under the current folder, only when
// the local setting "LOG" reads "SIM". Throws FuncoesError when the file cannot be written.
void grava_log_diario(const QString& configuracao_log, const QString& nome_log, const QString& texto,
                      const QDateTime& agora = QDateTime::currentDateTime());

[[nodiscard]] QString nome_computador();
// True when a running process's executable name contains `texto` in any case.
[[nodiscard]] bool processo_em_execucao(const QString& texto);

// ---- texts

[[nodiscard]] bool somente_numeros(const QString& texto);
[[nodiscard]] QString mascara_telefone(const QString& telefone);
[[nodiscard]] QString formata_cnpj(const QString& cnpj);
[[nodiscard]] QString formata_cpf(const QString& cpf);
// Mode "add" puts the mask on, "retira" takes it off; any other mode gives the empty text.
[[nodiscard]] QString formata_cep(const QString& cep, const QString& modo);
[[nodiscard]] QString troca_letras_por_zero(const QString& texto);
[[nodiscard]] QString primeiras_maiusculas(const QString& texto);
// 32 lower-case hexadecimal characters of the text's UTF-8 bytes.
[[nodiscard]] QString gera_md5(const QString& texto);

} // namespace kiv::shell
