/*
 * Stores each secret under a fresh keyring entry through asynchronous QtKeychain jobs. The sealed
 * form handed back is the prefix plus the entry name when the keyring took the secret, otherwise
 * whatever the secret box produces. Opening and erasing read the prefix to tell the two forms
 * apart, so a box form is opened at once by the box and is never erased here. Each job deletes
 * itself after finishing, and its callback is wrapped by the lifetime guard.
 */
#include "platform/keyring_secret_store.h"

#include <qt6keychain/keychain.h>

#include "core/base/uid.h"

namespace vk {
namespace {

// The keyring entry a sealed form names; empty for another form.
QString entryOf(std::string_view sealedForm) {
  // A string without the prefix, a box form included, yields empty and is treated as not held in
  // the keyring.
  if (!sealedForm.starts_with(KeyringSecretStore::kFormPrefix)) return {};
  return QString::fromStdString(
      std::string(sealedForm.substr(KeyringSecretStore::kFormPrefix.size())));
}

}  // namespace

KeyringSecretStore::KeyringSecretStore(QString service, std::string boxKeyFile)
    : service_(std::move(service)), box_(std::move(boxKeyFile)) {}

void KeyringSecretStore::seal(std::string secret, Sealed done) {
  // A new entry per secret, so a secret never overwrites one that is still stored elsewhere.
  const std::string entry = "session-" + newUid();
  auto* job = new QKeychain::WritePasswordJob(service_);
  job->setAutoDelete(true);
  job->setInsecureFallback(false);  // never into a plain settings file
  job->setKey(QString::fromStdString(entry));
  job->setBinaryData(QByteArray::fromStdString(secret));
  QObject::connect(job, &QKeychain::Job::finished, job,
                   lifetime_.guard([this, entry, secret, done](QKeychain::Job* finished) {
                     if (finished->error() == QKeychain::NoError) {
                       done(std::string(kFormPrefix) + entry);
                     } else {
                       // A failed keyring write falls back to the box, so seal still answers with
                       // a form that open can read.
                       done(box_.sealNow(secret));
                     }
                   }));
  job->start();
}

void KeyringSecretStore::open(std::string sealedForm, Opened done) {
  const QString entry = entryOf(sealedForm);
  if (entry.isEmpty()) {
    done(box_.openNow(sealedForm));
    return;
  }
  auto* job = new QKeychain::ReadPasswordJob(service_);
  job->setAutoDelete(true);
  job->setInsecureFallback(false);
  job->setKey(entry);
  QObject::connect(job, &QKeychain::Job::finished, job,
                   lifetime_.guard([done](QKeychain::Job* finished) {
                     auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
                     // Any keyring error answers with no secret; the box is not tried for a form
                     // that names a keyring entry.
                     if (read->error() != QKeychain::NoError) {
                       done(std::nullopt);
                       return;
                     }
                     done(read->binaryData().toStdString());
                   }));
  job->start();
}

void KeyringSecretStore::erase(std::string sealedForm) {
  const QString entry = entryOf(sealedForm);
  if (entry.isEmpty()) return;
  auto* job = new QKeychain::DeletePasswordJob(service_);
  job->setAutoDelete(true);
  job->setKey(entry);
  job->start();
}

}  // namespace vk
